/*
 * Gives each bar its label prefix; labelText appends the number to it.
 */
#include "update/U2cProgress.h"

namespace orbedit::update {

std::string U2cProgress::labelPrefix(U2cBar bar) {
    switch (bar) {
    case U2cBar::Satellites:
        return "Sat ";
    case U2cBar::Transponders:
        return "Tp ";
    default:
        return "Channel ";
    }
}

} // namespace orbedit::update
