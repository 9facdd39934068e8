#pragma once
// Where today's date comes from, so tests can fix it.

struct CivilDate {
    int year, month, day;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual CivilDate today() const = 0;
};

// The local date of the machine.
class SystemClock : public Clock {
  public:
    CivilDate today() const override;
};

class FixedClock : public Clock {
  public:
    explicit FixedClock(CivilDate date) : date_(date) {}
    CivilDate today() const override { return date_; }

  private:
    CivilDate date_;
};
