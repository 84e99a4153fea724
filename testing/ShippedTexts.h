#pragma once
// The tables of the numbered texts that the build writes beside the
// programs, opened as the programs' start opens them, so that windows under
// test show the system's own words.

namespace testkit {

// Opens both tables from the programs' folder; a table that cannot be read
// raises std::runtime_error naming it (the build writes them before any test
// runs).
void OpenShippedTexts();
// Closes them and forgets the texts read.
void CloseShippedTexts();

// Open for the life of the object.
class ShippedTexts {
public:
    ShippedTexts() { OpenShippedTexts(); }
    ~ShippedTexts() { CloseShippedTexts(); }
    ShippedTexts(const ShippedTexts&) = delete;
    ShippedTexts& operator=(const ShippedTexts&) = delete;
};

}  // namespace testkit
