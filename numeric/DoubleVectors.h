// GCC's vector types of doubles and of their comparison masks, the types of the SSE2, AVX and
// AVX-512 intrinsics: the lane kernels of the double functions (numeric/DoubleLanes) and of
// the circle levels (stress/CircleLevels) are written with their IEEE operators. GCC on x86
// only, where those kernels are built.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && (defined(__x86_64__) || defined(__i386__))

namespace morvex {

using Double2 = double __attribute__((vector_size(16)));
using Mask2 = long long __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));
using Mask4 = long long __attribute__((vector_size(32)));
using Double8 = double __attribute__((vector_size(64)));
using Mask8 = long long __attribute__((vector_size(64)));

}  // namespace morvex

#endif
