/*
 * Turns Qt key events into the engine's key events. toCefKeyEvent takes the event's type, gets the
 * modifier flags from eventFlags and the virtual-key code from windowsKeyCode. windowsKeyCode
 * tries keypad keys first, then letters and digits, then function keys, and last a table of the
 * remaining keys. The first character of the event's text becomes the character.
 */
#include "platform/key_event_translation.h"

#include <QKeyEvent>

#include <unordered_map>

namespace vesk {
namespace {

// Built once, on the first call. A shifted symbol shares the code of its key: Key_Plus and
// Key_Equal both give 187, and Key_Exclam gives '1', which is 49.
const std::unordered_map<int, int>& keyTable() {
  static const std::unordered_map<int, int> table = {
      {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
      {Qt::Key_Return, 13},     {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
      {Qt::Key_Control, 17},    {Qt::Key_Alt, 18},         {Qt::Key_AltGr, 18},
      {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},    {Qt::Key_Escape, 27},
      {Qt::Key_Space, 32},      {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
      {Qt::Key_End, 35},        {Qt::Key_Home, 36},        {Qt::Key_Left, 37},
      {Qt::Key_Up, 38},         {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
      {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
      {Qt::Key_Meta, 91},       {Qt::Key_Super_L, 91},     {Qt::Key_Super_R, 92},
      {Qt::Key_Menu, 93},       {Qt::Key_NumLock, 144},    {Qt::Key_ScrollLock, 145},
      {Qt::Key_Semicolon, 186}, {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
      {Qt::Key_Plus, 187},      {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
      {Qt::Key_Minus, 189},     {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
      {Qt::Key_Greater, 190},   {Qt::Key_Slash, 191},      {Qt::Key_Question, 191},
      {Qt::Key_QuoteLeft, 192}, {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
      {Qt::Key_BraceLeft, 219}, {Qt::Key_Backslash, 220},  {Qt::Key_Bar, 220},
      {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
      {Qt::Key_QuoteDbl, 222},  {Qt::Key_Exclam, '1'},     {Qt::Key_At, '2'},
      {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},    {Qt::Key_Percent, '5'},
      {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
      {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
  };
  return table;
}

// Keys of the numeric keypad have codes of their own.
int keypadCode(int qtKey) {
  // Keypad digits map to 96 to 105, so Key_5 gives 96 + 5 = 101.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return 96 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    case Qt::Key_Period: return 110;
    case Qt::Key_Slash: return 111;
    // 0 sends windowsKeyCode on to the ordinary mappings.
    default: return 0;
  }
}

}  // namespace

int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  // Checked first, so that a keypad digit or operator gets its keypad code and not the code of the
  // main-keyboard key.
  if (modifiers & Qt::KeypadModifier) {
    const int code = keypadCode(qtKey);
    if (code) return code;
  }
  // Qt's codes for letters and digits equal their ASCII upper-case values, which are also their
  // virtual-key codes, so they pass through unchanged: Key_A is 65.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return qtKey;
  // F1 to F24 become 112 to 135, so Key_F3 gives 112 + 2 = 114.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 112 + (qtKey - Qt::Key_F1);
  const auto it = keyTable().find(qtKey);
  return it != keyTable().end() ? it->second : 0;
}

uint32_t eventFlags(Qt::KeyboardModifiers modifiers, bool autoRepeat) {
  uint32_t flags = EVENTFLAG_NONE;
  if (modifiers & Qt::ShiftModifier) flags |= EVENTFLAG_SHIFT_DOWN;
  if (modifiers & Qt::ControlModifier) flags |= EVENTFLAG_CONTROL_DOWN;
  if (modifiers & Qt::AltModifier) flags |= EVENTFLAG_ALT_DOWN;
  if (modifiers & Qt::MetaModifier) flags |= EVENTFLAG_COMMAND_DOWN;
  if (modifiers & Qt::KeypadModifier) flags |= EVENTFLAG_IS_KEY_PAD;
  if (autoRepeat) flags |= EVENTFLAG_IS_REPEAT;
  return flags;
}

CefKeyEvent toCefKeyEvent(const QKeyEvent& event) {
  CefKeyEvent key;
  // Any event that is not a release, whatever its type, counts as a raw key-down.
  key.type = event.type() == QEvent::KeyRelease ? KEYEVENT_KEYUP : KEYEVENT_RAWKEYDOWN;
  key.modifiers = eventFlags(event.modifiers(), event.isAutoRepeat());
  key.windows_key_code = windowsKeyCode(event.key(), event.modifiers());
  key.native_key_code = static_cast<int>(event.nativeScanCode());
  const QString text = event.text();
  if (!text.isEmpty()) {
    // Only the first UTF-16 unit of the text is kept, and the unmodified character is set to that
    // same unit.
    key.character = text.at(0).unicode();
    key.unmodified_character = key.character;
  }
  return key;
}

}  // namespace vesk
