#pragma once
// The hosts of the embedded configuration panels: a component that makes a
// panel form hidden, moves the form's panel into a screen, and gives the
// panel back to its form before the form goes. The panel forms of the
// document modules' settings keep the address of their values.

#include "Classes.h"

#include <string>

class TFrmBase;
class TPanel;
class TWinControl;

// The screen number the hosts make their panel forms with.
inline constexpr int CfgPanelScreenNo = 101;

// The qualifiers a panel form's values are kept under.
struct TCfgPanelAddress {
    int IDM = 0;
    std::string DE;
    int RR = -1;
    std::string RD;
    std::string OP;
};

class TCfgPanelHost : public TComponent {
public:
    // The panel handed back to its form, then the form freed.
    ~TCfgPanelHost() override;

    TFrmBase* PanelForm() const { return FForm; }
    TPanel* Panel() const { return FPanel; }

protected:
    explicit TCfgPanelHost(TComponent* AOwner);
    // The form made hidden; its panel on Parent; each of Left, Top, Width
    // and Height applied only when above 0.
    void Attach(TFrmBase* Form, TPanel* Panel, TWinControl* Parent, int Left, int Top, int Width, int Height);
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TFrmBase* FForm = nullptr;
    TPanel* FPanel = nullptr;
};

// A host whose panel form keeps its own qualifiers, set by the screen
// before it loads the panel.
class TCfgAddressedHost : public TCfgPanelHost {
public:
    void SetIdm(int Value) { FAddress->IDM = Value; }
    void SetDE(const std::string& Value) { FAddress->DE = Value; }
    void SetRR(int Value) { FAddress->RR = Value; }
    void SetRD(const std::string& Value) { FAddress->RD = Value; }
    void SetOP(const std::string& Value) { FAddress->OP = Value; }

protected:
    using TCfgPanelHost::TCfgPanelHost;
    void AttachAddress(TCfgPanelAddress* Address) { FAddress = Address; }

private:
    TCfgPanelAddress* FAddress = nullptr;
};
