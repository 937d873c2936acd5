// The keys of a Windows console that answer nothing when pressed alone.
#pragma once

#include <windows.h>

namespace tiding::platform {

// Shift, Ctrl, Alt, the lock keys and the Windows keys: a key event of one of them alone is no
// answer to a prompt.
inline bool IsModifierAlone(WORD virtual_key) {
  switch (virtual_key) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return true;
    default:
      return false;
  }
}

}  // namespace tiding::platform
