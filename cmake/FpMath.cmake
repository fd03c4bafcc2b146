# zdrive_fpmath: the float functions of the browser build's own C library (musl, as Emscripten
# ships it), compiled for the desktop from the sources in Debian's emscripten package. glibc's
# sinf, acosf, atan2f… round differently from musl's (and differently again on another CPU), so a
# run would drift apart between the desktop and the browser within a second. Linked whole into
# each program, these definitions win over libm's for our code, GLM and Debian's shared Bullet
# alike (the dynamic linker binds Bullet's references to the program's own symbols).
#
# Only functions that are not exact are taken: sqrt, floor, round, fabs and friends are exact (or
# correctly rounded) in every libm. fmod is exact too, but cheap to share.
set(ZDRIVE_MUSL_DIR /usr/share/emscripten/system/lib/libc/musl CACHE PATH
  "musl's sources as Debian's emscripten package ships them")
if(NOT EXISTS ${ZDRIVE_MUSL_DIR}/src/math/sinf.c)
  message(FATAL_ERROR "${ZDRIVE_MUSL_DIR}/src/math holds no musl sources: install emscripten (./scripts/setup)")
endif()

set(ZDRIVE_FPMATH_FUNCTIONS
  # float
  sinf cosf sincosf tanf asinf acosf atanf atan2f expf exp2f logf log2f log10f powf hypotf fmodf
  __sindf __cosdf __tandf __rem_pio2f
  exp2f_data logf_data log2f_data powf_data
  __math_oflowf __math_uflowf __math_xflowf __math_invalidf __math_divzerof
  # double (the tweens' easing, GLM's double functions, Bullet's soft bodies)
  sin cos sincos tan asin acos atan atan2 exp exp2 log log2 log10 pow hypot fmod
  __sin __cos __tan __rem_pio2 __rem_pio2_large
  exp_data log_data log2_data pow_data
  __math_oflow __math_uflow __math_xflow __math_invalid __math_divzero)
list(TRANSFORM ZDRIVE_FPMATH_FUNCTIONS REPLACE "(.+)" "${ZDRIVE_MUSL_DIR}/src/math/\\1.c" OUTPUT_VARIABLE ZDRIVE_FPMATH_SOURCES)

enable_language(C)
add_library(zdrive_fpmath STATIC ${ZDRIVE_FPMATH_SOURCES})
set_target_properties(zdrive_fpmath PROPERTIES C_STANDARD 99 C_EXTENSIONS ON POSITION_INDEPENDENT_CODE ON)
# musl's own build options; its code is not ours to warn about.
target_compile_options(zdrive_fpmath PRIVATE -O2 -ffp-contract=off -fno-strict-aliasing -fno-fast-math -w
  -include ${CMAKE_CURRENT_LIST_DIR}/fpmath/musl-on-glibc.h)
target_include_directories(zdrive_fpmath SYSTEM PRIVATE ${ZDRIVE_MUSL_DIR}/src/internal ${ZDRIVE_MUSL_DIR}/arch/generic)
if(ZDRIVE_SANITIZE)
  # Sanitizing musl's bit tricks says nothing about the game; the program still gets its answers.
  target_compile_options(zdrive_fpmath PRIVATE -fno-sanitize=all)
endif()
