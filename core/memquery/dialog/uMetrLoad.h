#pragma once
// The program's progress meter as the in-memory query's loading of rows
// reports to it.

#include "cMOQuery.h"

class TMetr;

class TMetrLoadMeter final : public TLoadMeter {
public:
    explicit TMetrLoadMeter(TMetr& AMeter) : FMeter(AMeter) {}
    void SetBar(int Bar, int Minimum, int Maximum, int Position) override;
    bool StepBar(int Bar, int Delta) override;
    bool Stopped() const override;

private:
    TMetr& FMeter;
};
