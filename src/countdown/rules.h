#pragma once

#include "panel.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kachirin::countdown {

inline constexpr int kFieldCount = 9;
inline constexpr int kPresetCount = 3;

struct FieldRange {
    std::int32_t min;
    std::int32_t max;
};

// Hours fields hold 0..999, minutes and seconds fields 0..59.
[[nodiscard]] FieldRange fieldRange(int field);

// A field's text as a signed 32-bit number: optional leading spaces, then an
// optional sign and decimal digits, or "$" and hexadecimal digits taken as
// signed 32 bits. Any other text gives minValue. No range is applied.
[[nodiscard]] std::int32_t readValue(std::string_view text, std::int32_t minValue = 0);

// value limited to minValue..maxValue (minValue <= maxValue); where the two
// are equal no limit applies.
[[nodiscard]] std::int64_t limitToRange(std::int64_t value, std::int32_t minValue, std::int32_t maxValue);

// Limits value to the field's range and writes it as the field's text.
void setFieldValue(Panel& panel, int field, std::int64_t value);

[[nodiscard]] std::string plainDecimal(std::int64_t value);
[[nodiscard]] std::string twoDigit(std::int64_t value);

struct Time {
    std::int32_t hours = 0;
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;

    [[nodiscard]] bool empty() const { return hours == 0 && minutes == 0 && seconds == 0; }
    friend bool operator==(const Time&, const Time&) = default;
};

// The nine preset values, read once. A negative value counts as 0, the
// fields' minimum, so that the display only ever holds times of 0 or more.
class PresetSnapshot {
public:
    explicit PresetSnapshot(const Panel& panel);
    [[nodiscard]] Time preset(int preset) const;

private:
    std::array<std::int32_t, kFieldCount> values_{};
};

void writeDisplay(Panel& panel, const Time& time);
[[nodiscard]] Time readDisplay(const Panel& panel);
[[nodiscard]] bool displayAtZero(const Panel& panel);

void selectPreset(Panel& panel, int preset);
void clearSelectorFlag(Panel& panel, int preset);

void switchToRunning(Panel& panel);
void switchToStopped(Panel& panel);

[[nodiscard]] std::string titleLine(const Panel& panel, int preset);

} // namespace kachirin::countdown
