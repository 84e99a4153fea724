/*
 * Turns the program's arguments into a list of options and answers questions about them, and reads
 * the keyboard state. Both the arguments and the names asked for pass through the same
 * normalisation, so they can be compared with plain equality. The list is rebuilt on each query
 * and nothing is kept between calls.
 */
#include "uCmdLine.h"

#include "KeyState.h"
#include "WinDirs.h"

#include <cstring>
#include <vector>

namespace {

// The accented letters of the code page that have capitals, each above its partner.
constexpr char kLower[] = "ěéëęšśčçřŕžźďťţňńíîýáâäăóôöőúůüűĺľ";
constexpr char kUpper[] = "ĚÉËĘŠŚČÇŘŔŽŹĎŤŢŇŃÍÎÝÁÂÄĂÓÔÖŐÚŮÜŰĹĽ";
// A position found in kLower is used directly as an index into kUpper, so the two arrays must stay
// equally long and in the same order.
static_assert(sizeof kLower == sizeof kUpper);

char UpperChar(char c) {
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 'a' + 'A');
    // The length leaves out the terminating zero; otherwise a zero character would count as found.
    if (const char* at = static_cast<const char*>(std::memchr(kLower, c, sizeof kLower - 1)))
        return kUpper[at - kLower];
    return c;
}

std::string Normalised(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != ' ')
            result += UpperChar(c);
    return result;
}

struct TOption {
    char Prefix;        // '-' or '/'
    std::string Name;   // before the first "="
    bool HasValue;
    std::string Value;  // after the first "="
};

std::vector<TOption> Options() {
    std::vector<std::string> texts;
    bool open = false;  // the last option may still take more of its value
    for (const std::string& argument : GetProgramArguments()) {
        std::string text = Normalised(argument);
        if (text.empty())
            continue;
        // After a trailing "=" the next argument is the value even if it looks like an option:
        // "-A=" followed by "-B" gives A the value "-B". Calling back() twice is valid because
        // open implies a stored text, and empty texts are never stored.
        bool awaitsValue = open && texts.back().back() == '=';
        if ((text[0] == '-' || text[0] == '/') && !awaitsValue) {
            texts.push_back(text);
            open = true;
        } else if (open && (awaitsValue || text[0] == '=' || texts.back().find('=') != std::string::npos)) {
            texts.back() += text;
        } else {
            open = false;  // a plain argument, no part of an option
        }
    }
    std::vector<TOption> options;
    for (const std::string& text : texts) {
        std::size_t equals = text.find('=');
        // The name starts after the prefix, so its length is one less than the position of "=": in
        // "-DATABASE=X" that position is 9 and the name has 8 characters.
        options.push_back({text[0], text.substr(1, equals == std::string::npos ? std::string::npos : equals - 1),
                           equals != std::string::npos,
                           equals == std::string::npos ? std::string() : text.substr(equals + 1)});
    }
    return options;
}

}  // namespace

std::string CmdLineUpperCase(const std::string& Text) {
    std::string result = Text;
    for (char& c : result)
        c = UpperChar(c);
    return result;
}

bool HasParamSwitch(const std::string& Name) {
    std::string name = Normalised(Name);
    for (const TOption& option : Options())
        if (option.Name == name)
            return true;
    return false;
}

std::string GetParamValue(const std::string& Name) {
    std::string name = Normalised(Name);
    std::vector<TOption> options = Options();
    // The prefix is the outer loop, so a "-" option wins over a "/" option that stands earlier on
    // the command line.
    for (char prefix : {'-', '/'})
        for (const TOption& option : options)
            if (option.Prefix == prefix && option.HasValue && option.Name == name)
                return option.Value;
    return {};
}

// GetKeyState reports a pressed key in the high bit of its result, which makes the value negative.
bool CtrlKeyDown() { return GetKeyState(VK_CONTROL) < 0; }

bool EditKeyDown() {
    auto down = [](int key) { return GetKeyState(key) < 0; };
    if (down(VK_BACK))
        return true;
    for (int key = '0'; key <= '9'; ++key)
        if (down(key))
            return true;
    for (int key = 'A'; key <= 'Z'; ++key)
        if (down(key))
            return true;
    for (int key = VK_NUMPAD0; key <= VK_NUMPAD9; ++key)
        if (down(key))
            return true;
    return false;
}
