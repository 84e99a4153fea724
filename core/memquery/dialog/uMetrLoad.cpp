/*
 * Hands bar changes, steps and the stop flag straight to the referenced meter, which must outlive
 * this object; bar numbers narrow to Byte.
 */
#include "uMetrLoad.h"

#include "fMetr.h"

void TMetrLoadMeter::SetBar(int Bar, int Minimum, int Maximum, int Position) {
    FMeter.SetBar(static_cast<Byte>(Bar), Minimum, Maximum, Position);
}

bool TMetrLoadMeter::StepBar(int Bar, int Delta) { return FMeter.StepBar(static_cast<Byte>(Bar), Delta); }

bool TMetrLoadMeter::Stopped() const { return FMeter.Stopped; }
