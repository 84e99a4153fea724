#pragma once
// Pieces shared by the layer's own sources; system code never includes this.

// Hands the exception being handled to the application's handler. Call only
// inside a catch block; every entry from Qt into system code goes through it.
void VclHandleException();

class QApplication;
// The Qt application of the layer, whose event delivery turns input into messages.
QApplication* CreateVclQtApplication(int& argc, char** argv);
// Palette, style, key tracker, dialog service and focus tracking.
void InstallVclServices();
void RemoveVclServices();

// While a modal form is closing, posted messages wait, so that the form's
// modal result is looked at after every message, as the system's loop does.
bool VclHoldPostedMessages();
// Lets the messages that waited run again.
void VclReleasePostedMessages();
