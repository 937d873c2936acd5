/* Preloaded into a program to make its memory allocations fail, the way an exhausted heap does.
 *
 *   FAIL_ALLOCATION=N          the Nth allocation of the process (from 1) returns NULL
 *   FAIL_ALLOCATION_AND_AFTER  with it, every allocation from the Nth on fails
 *   ALLOCATION_COUNT_FILE      at exit, the number of allocations the process asked for is
 *                              written to this file
 *
 * malloc, calloc and realloc count alike; operator new comes through malloc. A failed allocation
 * sets errno to ENOMEM, as the C library's own does, for the library functions that allocate
 * and report why they failed. */
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* memory, size_t size);

static long allocations;
static long fail_at = -1;
static int and_after;
static int configured;

static int ThisOneFails(void) {
  if (!configured) {
    const char* nth = getenv("FAIL_ALLOCATION");
    if (nth != NULL) fail_at = atol(nth);
    and_after = getenv("FAIL_ALLOCATION_AND_AFTER") != NULL;
    configured = 1;
  }
  ++allocations;
  if (fail_at > 0 && (and_after ? allocations >= fail_at : allocations == fail_at)) {
    errno = ENOMEM;
    return 1;
  }
  return 0;
}

void* malloc(size_t size) { return ThisOneFails() ? NULL : __libc_malloc(size); }

void* calloc(size_t count, size_t size) {
  return ThisOneFails() ? NULL : __libc_calloc(count, size);
}

void* realloc(void* memory, size_t size) {
  return ThisOneFails() ? NULL : __libc_realloc(memory, size);
}

__attribute__((destructor)) static void WriteCount(void) {
  const char* path = getenv("ALLOCATION_COUNT_FILE");
  if (path == NULL) return;
  int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  char text[32];
  int length = snprintf(text, sizeof text, "%ld\n", allocations);
  if (length > 0 && write(file, text, (size_t)length) < 0) length = 0;
  close(file);
}
