/* Forced into every compile of the programs by a hardened Linux build (CMakeLists.txt). */
#if defined(__OPTIMIZE__) && !defined(_FORTIFY_SOURCE)
#define _FORTIFY_SOURCE 2
#endif
