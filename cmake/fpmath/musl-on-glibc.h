/* Force-included into each of musl's math sources when they are compiled for the desktop: glibc's
   headers come first (their include guards then keep them out), musl's internal names that
   glibc's <math.h> declares with other types are renamed, and musl's `hidden` keeps its
   helpers out of the program's exported symbols. */
#include <endian.h>
#include <float.h>
#include <math.h>
#include <stdint.h>

#define hidden __attribute__((__visibility__("hidden")))
#define __sin __zd_musl_sin
#define __cos __zd_musl_cos
#define __tan __zd_musl_tan
#define __sinl __zd_musl_sinl
#define __cosl __zd_musl_cosl
#define __tanl __zd_musl_tanl
