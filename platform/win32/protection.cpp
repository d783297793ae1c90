// The deny entry for Everyone on writing a file's data.
#include "platform/win32/protection.h"
#include "platform/win32/handles.h"
#include <aclapi.h>
#include <vector>

namespace vk::platform::win32 {
namespace {

constexpr DWORD kDenied = FILE_WRITE_DATA | FILE_APPEND_DATA;

struct Everyone {
    BYTE sid[SECURITY_MAX_SID_SIZE];
    bool made = false;
    Everyone() {
        DWORD size = sizeof sid;
        made = CreateWellKnownSid(WinWorldSid, nullptr, sid, &size) != 0;
    }
};

// Whether the entry is the one deny_writing puts in: explicit, denying Everyone the writing of the data.
bool is_write_denial(const void* ace, const Everyone& everyone) {
    const auto* header = static_cast<const ACE_HEADER*>(ace);
    if (header->AceType != ACCESS_DENIED_ACE_TYPE || (header->AceFlags & (INHERIT_ONLY_ACE | INHERITED_ACE)))
        return false;
    const auto* denied = static_cast<const ACCESS_DENIED_ACE*>(ace);
    return (denied->Mask & kDenied) != 0 &&
           EqualSid(const_cast<DWORD*>(&denied->SidStart), const_cast<BYTE*>(everyone.sid));
}

// The file's access list as its handle reads it (READ_CONTROL); `read` false when it cannot be had.
struct Dacl {
    PACL list = nullptr; // null with `read`: no list at all, everyone may do anything
    LocalMemory held;
    bool read = false;
    explicit Dacl(HANDLE file) {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        read = GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                               &descriptor) == ERROR_SUCCESS;
        held.reset(descriptor);
    }
};

} // namespace

bool allow_writing(HANDLE file) {
    const Everyone everyone;
    const Dacl read(file);
    if (!everyone.made || !read.read)
        return false;
    const PACL dacl = read.list;
    if (!dacl)
        return true;
    // A copy of the list without those entries, the others in their order.
    ACL_SIZE_INFORMATION size{};
    if (!GetAclInformation(dacl, &size, sizeof size, AclSizeInformation))
        return false;
    std::vector<BYTE> memory(size.AclBytesInUse + sizeof(ACL));
    auto* kept = reinterpret_cast<PACL>(memory.data());
    if (!InitializeAcl(kept, static_cast<DWORD>(memory.size()), ACL_REVISION))
        return false;
    bool removed = false;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace))
            return false;
        if (is_write_denial(ace, everyone)) {
            removed = true;
            continue;
        }
        // Inherited ones come again from the folder once the list is written unprotected.
        if (static_cast<const ACE_HEADER*>(ace)->AceFlags & INHERITED_ACE)
            continue;
        if (!AddAce(kept, dacl->AclRevision, MAXDWORD, ace, static_cast<const ACE_HEADER*>(ace)->AceSize))
            return false;
    }
    if (!removed)
        return true;
    return SetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                           nullptr, nullptr, kept, nullptr) == ERROR_SUCCESS;
}

bool denies_writing(HANDLE file) {
    const Everyone everyone;
    const Dacl read(file);
    if (!everyone.made || !read.read || !read.list)
        return false;
    const PACL dacl = read.list;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace))
            return false;
        const auto* header = static_cast<const ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_DENIED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE))
            continue;
        const auto* denied = static_cast<const ACCESS_DENIED_ACE*>(ace);
        if ((denied->Mask & kDenied) == kDenied &&
            EqualSid(const_cast<DWORD*>(&denied->SidStart), const_cast<BYTE*>(everyone.sid)))
            return true;
    }
    return false;
}

bool deny_writing(HANDLE file) {
    Everyone everyone;
    if (!everyone.made)
        return false;
    PACL old_dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old_dacl, nullptr,
                        &descriptor) != ERROR_SUCCESS)
        return false;
    const LocalMemory held_descriptor(descriptor);
    EXPLICIT_ACCESSW deny{};
    deny.grfAccessPermissions = kDenied;
    deny.grfAccessMode = DENY_ACCESS;
    deny.grfInheritance = NO_INHERITANCE;
    deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    deny.Trustee.ptstrName = reinterpret_cast<LPWSTR>(everyone.sid);
    PACL new_dacl = nullptr;
    if (SetEntriesInAclW(1, &deny, old_dacl, &new_dacl) != ERROR_SUCCESS)
        return false;
    const LocalMemory held_dacl(new_dacl);
    return SetSecurityInfo(file, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, new_dacl, nullptr) ==
           ERROR_SUCCESS;
}

} // namespace vk::platform::win32
