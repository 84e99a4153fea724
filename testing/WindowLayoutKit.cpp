/*
 * Brings windows up, runs the layout check on them and gathers the faults. CheckWhileShown watches
 * for the windows its opener shows and passes each to CheckShownWindow, which turns through the
 * pages and fills the fault lists. Expect reports from those lists; they add up over the calls on
 * one object, so it belongs after the last check.
 */
#include "WindowLayoutKit.h"

#include "ComCtrls.h"
#include "Forms.h"
#include "Graphics.h"
#include "GuiDriver.h"
#include "MessageWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <cstdlib>
#include <set>
#include <tuple>

namespace testkit {

namespace {

// Searches depth first and goes on into the controls it has found, so page controls nested in the
// pages of others are collected too.
template <class Pages>
void PagesOf(TWinControl* parent, std::vector<Pages*>& found) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        if (auto* pages = dynamic_cast<Pages*>(parent->Controls(i)))
            found.push_back(pages);
        if (auto* child = dynamic_cast<TWinControl*>(parent->Controls(i)))
            PagesOf(child, found);
    }
}

// Keeps letters, digits and hyphens and turns the rest into underscores: "A/b 1" gives "A_b_1".
// The cast is needed because isalnum is undefined for negative char values.
std::string FileNameOf(const std::string& name) {
    std::string file;
    for (char c : name)
        file += (std::isalnum(static_cast<unsigned char>(c)) || c == '-') ? c : '_';
    return file;
}

void Picture(TCustomForm* form, const std::string& name) {
    const char* dir = std::getenv("KEL_SCREENSHOT_DIR");
    if (!dir)
        return;
    Pump();
    if (auto image = form->GetFormImage())
        image->SaveToFile(std::string(dir) + "/layout-" + FileNameOf(name) + ".png");
}

}  // namespace

void WindowFaults::CheckShownWindow(const std::string& Name, TCustomForm* Form) {
    Pump(20);
    // The form is checked again for each page, so a fault outside the pages turns up repeatedly;
    // control, detail and kind together let it in once per window.
    std::set<std::tuple<std::string, std::string, int>> seen;
    auto take = [&](const LayoutReport& report) {
        for (const LayoutFault& f : report.Faults)
            if (seen.insert({f.Control, f.Detail, static_cast<int>(f.Kind)}).second)
                FFaults.push_back(f);
        for (const LayoutFault& f : report.DesignFaults)
            if (seen.insert({f.Control, f.Detail, static_cast<int>(f.Kind)}).second)
                FDesignFaults.push_back(f);
    };
    take(CheckLayout(Form));
    Picture(Form, Name);
    std::vector<TPageControl*> pageControls;
    PagesOf(Form, pageControls);
    for (TPageControl* pages : pageControls) {
        // This page was showing during the check above, so the loop skips it, and it is put back
        // at the end.
        TTabSheet* first = pages->ActivePage();
        for (int i = 0; i < pages->PageCount(); ++i) {
            TTabSheet* page = pages->Pages(i);
            if (!page->TabVisible() || page == first)
                continue;
            pages->SetActivePage(page);
            Pump(10);
            take(CheckLayout(Form));
            Picture(Form, Name + "-" + pages->Name() + "-" + std::to_string(i));
        }
        if (first)
            pages->SetActivePage(first);
    }
    FChecked.push_back(Form->ClassName());
}

void WindowFaults::CheckWhileShown(const std::string& Name, const std::function<void()>& Open,
                                   const std::function<void(TCustomForm*)>& Prepare) {
    // Windows already visible before Open runs are left out of the check and stay open.
    std::set<TCustomForm*> before;
    for (int i = 0; i < Screen->FormCount(); ++i)
        if (Screen->Forms(i)->Visible())
            before.insert(Screen->Forms(i));
    std::set<TCustomForm*> checked;
    // The watch has to work while Open is still running, since a modal window keeps Open from
    // returning until it is closed. The first function picks the next new window, the second
    // checks and closes it.
    FormWatch watch(
        [&]() -> TCustomForm* {
            for (int i = 0; i < Screen->FormCount(); ++i) {
                TCustomForm* form = Screen->Forms(i);
                if (form->Visible() && !before.count(form) && !checked.count(form))
                    return form;
            }
            return nullptr;
        },
        [&](TCustomForm* form) {
            // Marked before the check, which pumps messages, so that the first function does not
            // offer the same window again meanwhile.
            checked.insert(form);
            if (Prepare)
                Prepare(form);
            CheckShownWindow(Name + "-" + form->ClassName(), form);
            // A result that is already set is kept; otherwise Cancel ends the modal run. A window
            // that is not modal is closed directly below.
            if (form->ModalResult() == 0)
                form->SetModalResult(mrCancel);
            if (!(form->FormState().Contains(fsModal)))
                form->Close();
            return true;
        });
    // An exception from the opener becomes a test failure, so the calls for other windows can
    // still run.
    try {
        Open();
    } catch (const std::exception& e) {
        ADD_FAILURE() << Name << " raised: " << e.what();
    }
    // A window its opener leaves showing (the progress meter) is found at
    // the watch's next tick, which a loaded machine may hold up.
    RunMessagesUntil([&] { return !checked.empty(); }, std::chrono::seconds(5));
    Pump(10);
    if (checked.empty())
        FNotShown.push_back(Name);
}

void WindowFaults::Expect() const {
    EXPECT_TRUE(FFaults.empty()) << FFaults.size() << " faults in " << FChecked.size() << " windows:\n"
                                 << Describe(FFaults);
    // The names are put together only when the expectation fails, as GoogleTest evaluates the
    // streamed message only then.
    EXPECT_TRUE(FNotShown.empty()) << "no window came up for: " << [&] {
        std::string names;
        for (const std::string& n : FNotShown)
            names += n + " ";
        return names;
    }();
    // The set names each window class once, however often it was checked.
    std::set<std::string> kinds(FChecked.begin(), FChecked.end());
    std::cout << "Windows looked at:";
    for (const std::string& kind : kinds)
        std::cout << ' ' << kind;
    std::cout << '\n';
    // Design faults are only printed; they do not fail the test.
    if (!FDesignFaults.empty())
        std::cout << "Faults of the windows' own design:\n" << Describe(FDesignFaults);
}

}  // namespace testkit
