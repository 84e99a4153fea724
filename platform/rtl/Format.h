#pragma once
// Format of the run time: "%" [index ":"] ["-"] [width] ["." precision] type,
// with "*" for index, width or precision taken from the arguments.
//   d u x   integers (precision = least digits; x upper-case hexadecimal)
//   e f g n m  floating point (e scientific, precision = digits in all,
//           default 15; f fixed, n with thousand separators, m currency,
//           precision = decimals, default 2; g general, default 15)
//   s       text (precision = most characters)   p  pointer
// An argument of the wrong kind or a missing one raises EConvertError.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

struct TVarRec {
    enum class Kind { Integer, Int64, Extended, String, Char, Pointer };

    TVarRec(int v) : VKind(Kind::Integer), VInt(v) {}
    TVarRec(unsigned v) : VKind(Kind::Int64), VInt(v) {}
    TVarRec(long v) : VKind(Kind::Int64), VInt(v) {}
    TVarRec(long long v) : VKind(Kind::Int64), VInt(v) {}
    TVarRec(unsigned long v) : VKind(Kind::Int64), VInt(static_cast<std::int64_t>(v)) {}
    TVarRec(double v) : VKind(Kind::Extended), VFloat(v) {}
    TVarRec(const char* v) : VKind(Kind::String), VString(v ? v : "") {}
    TVarRec(std::string v) : VKind(Kind::String), VString(std::move(v)) {}
    TVarRec(char v) : VKind(Kind::Char), VString(1, v) {}
    TVarRec(const void* v) : VKind(Kind::Pointer), VInt(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(v))) {}

    Kind VKind;
    std::int64_t VInt = 0;
    double VFloat = 0;
    std::string VString;
};

std::string Format(const std::string& format, const std::vector<TVarRec>& args);
inline std::string Format(const std::string& format, std::initializer_list<TVarRec> args) {
    return Format(format, std::vector<TVarRec>(args));
}
