#pragma once
// The grip of one direction of a tyre over slip: rises to an extremum, falls to an asymptote.
namespace redline {

struct FrictionCurve {
    float extremumSlip = 0;
    float extremumValue = 0;
    float asymptoteSlip = 0;
    float asymptoteValue = 0;
    float stiffness = 0;

    // Grip at slip magnitude |slip|, times the stiffness. Degenerate curves never divide by zero.
    float evaluate(float slip) const;

    friend constexpr bool operator==(const FrictionCurve&, const FrictionCurve&) = default;
};

}  // namespace redline
