#pragma once
// Keys and shown forms for the shell's offscreen tests.

#include <string>

class TCustomForm;

namespace shellkit {

enum Mods { ModNone = 0, ModShift = 1, ModCtrl = 2, ModAlt = 4, ModKeypad = 8 };

// A key pressed and released where the focus is; QtKey is a Qt::Key, Text
// the character it types (empty: none).
void KeyClick(int QtKey, int Mods = ModNone, const std::string& Text = std::string());
// Digits and a decimal comma typed one by one.
void TypeText(const std::string& Text);
// Shows the form, makes it the active window and runs what waits.
void ShowActive(TCustomForm* Form);
void ProcessEvents();

}  // namespace shellkit
