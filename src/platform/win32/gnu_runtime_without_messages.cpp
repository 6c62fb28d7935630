// The GNU C++ runtime, linked statically, without the parts that only write
// messages nobody could read. The program catches no exception: anything
// thrown (an allocation that fails, a string too long) ends in std::terminate,
// whose handler puts the displays' ramps back and hands the process to the
// system's crash handling (crash.cpp). The runtime's own way there first
// builds a message: the exception's text in a string type of its own, and, if
// no handler is in place yet, the type's demangled name printed to a console a
// windowed program does not have. That is some 120 KB of demangler, printf and
// string code, well over a third of the executable. These stand in for the
// runtime's own and go straight to where a throw would end.
#include <cstdlib>
#include <exception>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
// Until the program's own terminate handler is in place.
void __verbose_terminate_handler() {
    std::abort();
}
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc() {
    std::terminate();
}
void __throw_bad_array_new_length() {
    std::terminate();
}
void __throw_bad_function_call() {
    std::terminate();
}
void __throw_logic_error(const char*) {
    std::terminate();
}
void __throw_length_error(const char*) {
    std::terminate();
}
void __throw_out_of_range_fmt(const char*, ...) {
    std::terminate();
}
}  // namespace std
#endif
