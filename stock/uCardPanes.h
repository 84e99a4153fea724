#pragma once
// The two panes of the card windows: the card list above, a splitter and a
// lower pane that is shown and hidden by a switch.

class TPanel;
class TSplitter;
class TWinControl;

// Hides the lower pane (its height remembered) when it is shown; otherwise
// shows it with the remembered height below the list, the splitter between.
void ToggleLowerPane(TPanel* Upper, TSplitter* Splitter, TPanel* Lower, int& Height);
// Shows the lower pane when it is hidden.
void ShowLowerPane(TPanel* Upper, TSplitter* Splitter, TPanel* Lower, int& Height);
