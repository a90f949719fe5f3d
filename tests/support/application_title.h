#pragma once

#include "countdown/texts.h"

#include <QString>

namespace kachirin::testing {

// The application title, as the program has it.
[[nodiscard]] inline QString applicationTitle()
{
    return QString::fromUtf8(countdown::kApplicationTitle.data(),
                             static_cast<qsizetype>(countdown::kApplicationTitle.size()));
}

} // namespace kachirin::testing
