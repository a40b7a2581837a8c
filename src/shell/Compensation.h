#pragma once

// The compensation the programme pays a unit, written once for the sealant
// window's running total and the payment rows of a period closing.
namespace Compensation {

// Baht for one tooth's first sealing; a re-sealing is not paid again.
inline constexpr double perSealedTooth = 127.45;

} // namespace Compensation
