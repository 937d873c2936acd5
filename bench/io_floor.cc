// The exact floor under a run of tiding: the same system calls and nothing else. It reads the
// news file in 512-byte blocks, as the reader does, and writes a bulletin of the given size in
// 512-byte blocks, as the bulletin file does, the writes keeping pace with the reads; it looks
// at no byte.
//
//   io_floor NEWS_FILE BULLETIN_BYTES BULLETIN_FILE
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: io_floor NEWS_FILE BULLETIN_BYTES BULLETIN_FILE\n", stderr);
    return 2;
  }
  constexpr std::size_t kBlock = 512;
  int news = ::open(argv[1], O_RDONLY);
  std::uint64_t bulletin_bytes = std::strtoull(argv[2], nullptr, 10);
  int bulletin = ::open(argv[3], O_WRONLY | O_CREAT, 0666);
  if (news < 0 || bulletin < 0) return 1;
  off_t news_bytes = ::lseek(news, 0, SEEK_END);
  ::lseek(news, 0, SEEK_SET);
  if (::ftruncate(bulletin, 0) != 0) return 1;
  std::array<char, kBlock> block{};
  std::uint64_t read_so_far = 0;
  std::uint64_t written = 0;
  for (;;) {
    ssize_t got = ::read(news, block.data(), block.size());
    if (got < 0) return 1;
    read_so_far += static_cast<std::uint64_t>(got);
    // The bulletin grows with the news file, a full block at a time.
    std::uint64_t due = got == 0
                            ? bulletin_bytes
                            : bulletin_bytes * read_so_far / static_cast<std::uint64_t>(news_bytes);
    while (written + kBlock <= due) {
      if (::write(bulletin, block.data(), kBlock) != static_cast<ssize_t>(kBlock)) return 1;
      written += kBlock;
    }
    if (got == 0) break;
  }
  std::uint64_t rest = bulletin_bytes - written;
  if (rest > 0 && ::write(bulletin, block.data(), rest) != static_cast<ssize_t>(rest)) return 1;
  return ::close(bulletin) == 0 && ::close(news) == 0 ? 0 : 1;
}
