// The GNU C++ runtime's default handler for an exception nobody catches prints
// the exception's demangled type to standard error, which a windowed program
// does not have. Linking it brings the name demangler and a printf with
// floating-point formatting, a fifth of the executable. The program puts its
// own handler in place first thing (crash.cpp: the ramps go back, then the
// system's crash handling); this one only stands until then, and ends the
// process as the default would, without the message nobody could read.
#include <cstdlib>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx
#endif
