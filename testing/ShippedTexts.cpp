/*
 * Opens the text tables from the programs' folder, turning the path into CP1250 for the call and
 * an EKel message back into UTF-8 for the test's report.
 */
#include "ShippedTexts.h"

#include "Cp1250.h"
#include "KelErrors.h"
#include "KelTexts.h"
#include "TempDir.h"

#include <stdexcept>

namespace testkit {

void OpenShippedTexts() {
    try {
        OpenTextTables(text::Utf8ToCp1250Lossy(BinDir().string()));
    } catch (const EKel& e) {
        throw std::runtime_error("the text tables beside the programs: " + text::Cp1250ToUtf8Lossy(e.what()));
    }
}

void CloseShippedTexts() { CloseTextTables(); }

}  // namespace testkit
