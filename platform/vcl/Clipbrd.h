#pragma once
// The clipboard, holding Windows-1250 text.

#include <string>

inline constexpr unsigned CF_TEXT = 1;

class TClipboard {
public:
    std::string AsText() const;
    // The text selected elsewhere (the X11 primary selection); empty where
    // the system keeps no such selection.
    std::string SelectionText() const;
    void SetAsText(const std::string& text);
    bool HasFormat(unsigned format) const;
    void Clear();
};

// The one clipboard of the program.
TClipboard* Clipboard();
