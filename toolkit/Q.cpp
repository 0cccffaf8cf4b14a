#include "toolkit/Q.h"

#include "toolkit/M.h"

// q and -q are one rotation: the near-equal test looks at |dot| as the angle itself does.
float Q::Ang(Quaternion a, Quaternion b) {
    float d = M::Min(M::Abs(Dot(a, b)), 1.0f);
    if (d > 0.999999f) return 0;
    return 2.0f * M::RadAcos(d) * M::RadDeg;
}
