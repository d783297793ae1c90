// The old copy-on-write string that the runtime's exceptions hold their messages in (std::runtime_error, and what
// the containers and std::string throw), made here from the library's own template. The runtime compiles the few
// members of it that those exceptions call into one object with all the rest of that string, and the linker keeps
// whatever has unwind information, so taking them from there brought 33 KB that nothing calls. Linked as an object
// into every program of this build, these come before the runtime's, which the link then leaves out.
#define _GLIBCXX_USE_CXX11_ABI 0
#include <string>

template std::string::_Rep* std::string::_Rep::_S_create(std::string::size_type, std::string::size_type,
                                                         const std::allocator<char>&);
template char* std::string::_Rep::_M_clone(const std::allocator<char>&, std::string::size_type);
template void std::string::_Rep::_M_destroy(const std::allocator<char>&);
template void std::string::_Rep::_M_dispose(const std::allocator<char>&);
template char* std::string::_S_construct(std::string::size_type, char, const std::allocator<char>&);
template std::string& std::string::assign(const std::string&);
template void std::string::swap(std::string&);
