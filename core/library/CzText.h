#pragma once
// Czech upper case and the small text helpers of the common library.
// Texts are Windows-1250; the run time's own upper case knows only ASCII.

#include <cstdint>
#include <string>
#include <vector>

// The accented letters of the pair table get their capitals, a-z the ASCII
// ones; every other character (ł, ą, ş, ż, ć, đ ...) stays.
std::string CzUpperCase(const std::string& text);
char CzUpCaseChar(char letter);
// Upper-cases a zero-terminated buffer in place and returns it.
char* CzUpperBuffer(char* buffer);

// Items are the pieces between delimiters, empty ones included, untrimmed;
// the empty text has one empty item. False (and an empty item) past the end.
bool GetListItem(int n, char delimiter, const std::string& text, std::string& item);
// 0 for the empty text, else the delimiters plus one.
int ListItemCount(char delimiter, const std::string& text);

// Replaces the first Old in Text by New; false when there is none.
bool ReplaceFirst(std::string& text, const std::string& oldText, const std::string& newText);
std::string RemoveSpaces(const std::string& text);
std::string RemoveBlanks(const std::string& text);
std::string RemoveApostrophes(const std::string& text);

// The text and a zero byte into the buffer.
void StrToBuffer(char* buffer, const std::string& text);
// EKel 20059 when the text is longer than capacity; the buffer holds
// capacity + 1 bytes.
char* StrToBufferChecked(const std::string& text, char* buffer, int capacity);

// A when B is empty, else A trimmed, a blank and B.
std::string AppendWithBlank(const std::string& a, const std::string& b);
// Some item equals the text exactly.
bool StringsContainExact(const std::string& text, const std::vector<std::string>& strings);

int MinInt(int a, int b);
int MaxInt(int a, int b);
// Words 0..highIndex get the value.
void FillLongs(std::uint32_t* buffer, int highIndex, std::uint32_t value);
void FillBytes(void* buffer, unsigned char value, int count);
