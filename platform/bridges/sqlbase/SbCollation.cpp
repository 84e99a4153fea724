#include "SbCollation.h"

#include <array>
#include <cstring>
#include <vector>

namespace sb {
namespace {

constexpr char kChPlaceholder = '\xFE';

constexpr unsigned char kOrderedCodes[] = {
#include "SbCollationOrder.inc"
};

struct Tables {
    std::array<int, 256> order{};
    std::array<char, 256> upper{};
    std::array<char, 256> base{};

    constexpr Tables() {
        for (std::size_t i = 0; i < sizeof kOrderedCodes; ++i)
            if (order[kOrderedCodes[i]] == 0)
                order[kOrderedCodes[i]] = static_cast<int>(i) + 1;
        for (int c = 0; c < 256; ++c) {
            upper[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            base[c] = static_cast<char>(c);
        }
        const char* lower = "ěéëęšśčçřŕžźďťţňńíîýáâäăóôöőúůüűĺľ";
        const char* upperForms = "ĚÉËĘŠŚČÇŘŔŽŹĎŤŢŇŃÍÎÝÁÂÄĂÓÔÖŐÚŮÜŰĹĽ";
        for (std::size_t i = 0; lower[i]; ++i)
            upper[static_cast<unsigned char>(lower[i])] = upperForms[i];
        const char* accented = "ÁÂÄÉËĚÍÓÔÖŮÚÜÝáâäéëěíóôöůúüý";
        const char* plain = "AAAEEEIOOOUUUYaaaeeeiooouuuy";
        for (std::size_t i = 0; accented[i]; ++i)
            base[static_cast<unsigned char>(accented[i])] = plain[i];
    }
};

// Made by the compiler: the comparison runs for every pair a sort meets, and
// a table behind a function-local static costs a guard and a call each read.
constexpr Tables kTables;

inline int Order(char c) {
    return kTables.order[static_cast<unsigned char>(c)];
}

inline char Base(char c) {
    return kTables.base[static_cast<unsigned char>(c)];
}

inline char Upper(char c) {
    return kTables.upper[static_cast<unsigned char>(c)];
}

// Every ch in any case becomes the placeholder; the text gets shorter.
void ReplaceChDigraph(char* text, std::size_t& length) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if ((text[i] == 'c' || text[i] == 'C') && i + 1 < length && (text[i + 1] == 'h' || text[i + 1] == 'H')) {
            text[out++] = kChPlaceholder;
            ++i;
        } else {
            text[out++] = text[i];
        }
    }
    for (std::size_t i = out; i < length; ++i)
        text[i] = '\0';
    length = out;
}

// The comparison of two work copies (zero-padded to their original lengths).
int CollationCompare(char* a, char* b, std::size_t lenA, std::size_t lenB) {
    if (lenA == lenB && std::memcmp(a, b, lenA) == 0)
        return 0;
    std::size_t shortA = lenA, shortB = lenB;
    ReplaceChDigraph(a, shortA);
    ReplaceChDigraph(b, shortB);
    std::size_t n = lenA < lenB ? lenA : lenB;
    bool strip = lenA != lenB;
    for (std::size_t k = n; k-- > 0;) {
        if (!strip) {
            if (Base(a[k]) != Base(b[k]))
                strip = true;
            continue;
        }
        a[k] = Base(a[k]);
        b[k] = Base(b[k]);
    }
    for (std::size_t k = 0; k < n; ++k)
        if (a[k] != b[k])
            return Order(a[k]) - Order(b[k]);
    return lenA == lenB ? 0 : lenA > lenB ? 1 : -1;
}

// A work copy of a text, on the stack when it is short.
class Work {
public:
    Work(const char* text, std::size_t length, bool upper) {
        if (length >= sizeof small_) {
            big_.resize(length + 1);
            data_ = big_.data();
        }
        if (length > 0)  // an empty text may come as a null pointer
            std::memcpy(data_, text, length);
        data_[length] = '\0';
        if (upper)
            for (std::size_t i = 0; i < length; ++i)
                data_[i] = Upper(data_[i]);
    }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    char* Data() { return data_; }

private:
    char small_[256];
    std::vector<char> big_;
    char* data_ = small_;
};

}  // namespace

char CzUpper(char c) {
    return Upper(c);
}

void CzUpperInPlace(std::string& text) {
    for (char& c : text)
        c = Upper(c);
}

int CzCompare(const char* a, std::size_t lenA, const char* b, std::size_t lenB) {
    {
        Work ua(a, lenA, true), ub(b, lenB, true);
        int result = CollationCompare(ua.Data(), ub.Data(), lenA, lenB);
        if (result != 0)
            return result;
    }
    Work ca(a, lenA, false), cb(b, lenB, false);
    return CollationCompare(ca.Data(), cb.Data(), lenA, lenB);
}

}  // namespace sb
