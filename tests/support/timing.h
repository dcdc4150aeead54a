// The bound of the hostile-input tests: such an input taking quadratic time
// runs for minutes, so the bound only has to tell that from a linear pass,
// on a loaded machine and in a sanitizer build, which runs several times
// slower.
#ifndef QUIDEX_TESTS_SUPPORT_TIMING_H
#define QUIDEX_TESTS_SUPPORT_TIMING_H

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double kSlowdown = 10.0;  // sanitizer builds
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr double kSlowdown = 10.0;
#else
constexpr double kSlowdown = 1.0;
#endif
#else
constexpr double kSlowdown = 1.0;
#endif

// Seconds a linear pass may take in this build, for one that takes at most
// `seconds` in a plain build.
constexpr double linearTimeBound(double seconds) { return seconds * kSlowdown; }

#endif
