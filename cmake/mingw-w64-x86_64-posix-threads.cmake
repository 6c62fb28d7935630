# The same cross build in the posix thread model, for the end-to-end driver
# alone: GoogleTest needs std::mutex, which GCC 12 offers only in this model.
set(MINGW_THREAD_MODEL posix)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
