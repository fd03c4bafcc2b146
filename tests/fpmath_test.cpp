#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

// The program carries the browser build's float functions (zdrive_fpmath). Debian's shared
// Bullet calls sinf, acosf, powf… through the dynamic linker, which looks in the program first
// only if the program exports them: were the library linked in part, or its symbols not
// exported, Bullet would quietly round with glibc's and the builds would drift apart.
namespace {
int inThisProgram() { return 0; }
}  // namespace

TEST(FpMath, EveryRoundingFunctionBindsToTheProgramsOwn) {
  Dl_info self{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&inThisProgram), &self), 0);
  for (const char* name : {"sinf",  "cosf",   "sincosf", "tanf",   "asinf", "acosf", "atanf", "atan2f", "expf",  "exp2f", "logf",
                           "log2f", "log10f", "powf",    "hypotf", "fmodf", "sin",   "cos",   "sincos", "tan",   "asin",  "acos",
                           "atan",  "atan2",  "exp",     "exp2",   "log",   "log2",  "log10", "pow",    "hypot", "fmod"}) {
    SCOPED_TRACE(name);
    void* found = dlsym(RTLD_DEFAULT, name);  // the lookup a shared library's call gets
    ASSERT_NE(found, nullptr);
    Dl_info where{};
    ASSERT_NE(dladdr(found, &where), 0);
    EXPECT_EQ(where.dli_fbase, self.dli_fbase) << name << " comes from " << (where.dli_fname ? where.dli_fname : "?");
  }
}
