// Files that hand every call on to real ones: a test overrides only the calls it makes fail.
#pragma once
#include "core/error.h"
#include "platform/files.h"
#include <string>

namespace vk::test {

class ForwardingFiles : public platform::Files {
  public:
    explicit ForwardingFiles(platform::Files& real) : real_(real) {}
    platform::Attributes attributes(std::string_view p) override { return real_.attributes(p); }
    void make_folder(std::string_view p) override { real_.make_folder(p); }
    void set_hidden_only(std::string_view p) override { real_.set_hidden_only(p); }
    std::string read_text(std::string_view p, std::size_t limit) override { return real_.read_text(p, limit); }
    std::string read_unicode_text(std::string_view p, std::size_t limit) override {
        return real_.read_unicode_text(p, limit);
    }
    std::string read_bytes(std::string_view p, std::size_t limit) override { return real_.read_bytes(p, limit); }
    void write_bytes(std::string_view p, std::string_view b) override { real_.write_bytes(p, b); }
    void write_text(std::string_view p, std::string_view t) override { real_.write_text(p, t); }
    void write_unicode_text(std::string_view p, std::string_view t) override { real_.write_unicode_text(p, t); }
    using Files::list_folder;
    std::vector<platform::FolderEntry> list_folder(std::string_view p, ShortNames s) override {
        return real_.list_folder(p, s);
    }
    bool make_hard_link(std::string_view e, std::string_view n) override { return real_.make_hard_link(e, n); }
    bool deny_writing(std::string_view p) override { return real_.deny_writing(p); }
    bool allow_writing(std::string_view p) override { return real_.allow_writing(p); }
    std::string program_folder() override { return real_.program_folder(); }

  protected:
    platform::Files& real_;
};

// The build's files, with one folder's listing refused when told, as a drive that stops answering.
class UnlistableFolder : public ForwardingFiles {
  public:
    using ForwardingFiles::ForwardingFiles;
    bool refuse = false;
    std::string folder = "d:\\+Vemokeep";
    using Files::list_folder;
    std::vector<platform::FolderEntry> list_folder(std::string_view p, ShortNames s) override {
        if (refuse && p == folder)
            throw Error("cannot list");
        return real_.list_folder(p, s);
    }
};

} // namespace vk::test
