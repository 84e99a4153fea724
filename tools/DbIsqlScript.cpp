#include "DbIsqlScript.h"

#include <cctype>

namespace {

std::string Trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

bool StartsWithWordsIgnoringCase(std::string_view text, std::string_view first, std::string_view second,
                                 std::string& rest) {
    std::size_t pos = 0;
    for (std::string_view word : {first, second}) {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        if (text.size() - pos < word.size())
            return false;
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(text[pos + i])) != word[i])
                return false;
        pos += word.size();
        if (pos < text.size() && !std::isspace(static_cast<unsigned char>(text[pos])))
            return false;
    }
    rest = Trimmed(text.substr(pos));
    return true;
}

}  // namespace

std::vector<std::string> SplitIsqlScript(std::string_view Script) {
    std::vector<std::string> statements;
    std::string terminator = ";";
    std::string current;
    auto finish = [&] {
        std::string statement = Trimmed(current);
        current.clear();
        if (statement.empty())
            return;
        std::string rest;
        if (StartsWithWordsIgnoringCase(statement, "SET", "TERM", rest)) {
            // "SET TERM ^ ;" ends with the old terminator, already taken.
            if (!rest.empty())
                terminator = rest;
            return;
        }
        statements.push_back(std::move(statement));
    };

    std::size_t i = 0;
    while (i < Script.size()) {
        const char c = Script[i];
        if (c == '/' && i + 1 < Script.size() && Script[i + 1] == '*') {
            const std::size_t end = Script.find("*/", i + 2);
            i = end == std::string_view::npos ? Script.size() : end + 2;
            current += ' ';
            continue;
        }
        if (c == '-' && i + 1 < Script.size() && Script[i + 1] == '-') {
            const std::size_t end = Script.find('\n', i);
            i = end == std::string_view::npos ? Script.size() : end;
            continue;
        }
        if (c == '\'' || c == '"') {
            // A doubled quote stays inside the text.
            std::size_t end = i + 1;
            for (;;) {
                end = Script.find(c, end);
                if (end == std::string_view::npos) {
                    end = Script.size();
                    break;
                }
                if (end + 1 < Script.size() && Script[end + 1] == c) {
                    end += 2;
                    continue;
                }
                ++end;
                break;
            }
            current.append(Script.substr(i, end - i));
            i = end;
            continue;
        }
        if (Script.compare(i, terminator.size(), terminator) == 0) {
            i += terminator.size();
            finish();
            continue;
        }
        // The system's statements are one line: the binding drops line
        // breaks, which would join the words of a procedure's lines.
        current += c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        ++i;
    }
    finish();
    return statements;
}
