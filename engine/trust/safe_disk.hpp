// The disk as the season's files must see it: whole files replaced through a synced temporary
// file, the journal (one file kept in place) appended and synced before the change it guards,
// and every failed write told to the user. It knows the util folder the journal lives in and
// nothing else of the season.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host.hpp"
#include "notices/notices.hpp"
#include "text_file.hpp"
#include "trust/journal.hpp"

namespace velt::trust {

// What a write that failed returns once the *write failed* notice is shown; the journal makes
// the files whole at the next start.
inline constexpr int write_failed_code = 3;

class safe_disk {
  public:
    // `util_dir` is the util folder as the workspace holds it, read at each use: it is known
    // only once the season's state is loaded.
    safe_disk(host& h, teller& tell, const std::string& util_dir)
        : hs_(h), tell_(tell), util_dir_(util_dir) {}

    // The temporary file a whole-file replacement of `path` goes through, in its directory.
    static std::string temp_name(std::string_view path);
    // Shows the *write failed* notice for `path` with the host's reason; returns 3.
    int write_failed(const std::string& path);
    // Replaces the file whole through its temporary file: 0, or 3 after the notice. With
    // name_sync::later the caller syncs the directory before anything depends on the new name.
    int replace_file(const std::string& path, std::string_view bytes,
                     name_sync names = name_sync::now);

    std::string journal_path() const;
    journal::contents journal_read(std::size_t* valid_end = nullptr);
    // Appends encoded records (one or more, in one write) at the journal's valid end and syncs
    // them: 0, or 3 after the notice. A new journal is put in place whole, its name synced. With
    // `commit_names` the names of the directory's earlier replacements are on the disk too when
    // it returns.
    int journal_append(const std::string& record, bool commit_names = false);
    // Leaves the journal holding `kept` (emptied when nothing is kept), its removals synced:
    // 0, or 3.
    int journal_rewrite(const journal::contents& kept);
    // Ends the record of `kind`, and the car record with it when `with_cars`: a done record
    // appended, or the journal emptied when no record is left in force: 0, or 3. With
    // name_sync::later it is not synced: the journal's next append commits it, and
    // commit_names() does at the latest.
    int journal_drop(journal::record_kind kind, bool with_cars, name_sync names = name_sync::now);

    // Syncs the journal when a removal left to a later sync has not been committed by one: 0, or
    // 3 (after the notice when `tell`).
    int commit_names(bool tell = true);

  private:
    host& hs_;
    teller& tell_;
    const std::string& util_dir_;
    bool removal_pending_ = false;  // a removal from the journal that is not synced

    struct open_journal {
        open_journal(host& h, const std::string& path);
        ~open_journal() { close(); }
        open_journal(const open_journal&) = delete;
        open_journal& operator=(const open_journal&) = delete;
        void close();
        host& hs;
        file_id f = no_file;
        whole_read read = whole_read::failed;
        std::string bytes;
    };
    int write_in_place(open_journal& j, std::size_t end, const std::string& data, bool sync);
    int cut_back(bool sync);
    int journal_anew(const std::string& bytes);
    // Ends the records of `done`, leaving `kept` in force, in the journal `j` (open, or read
    // only when it cannot be written in place) whose valid records end at `end`.
    int end_records(open_journal& j, std::size_t end, const journal::contents& kept,
                    const journal::done_record& done, name_sync names);
};

}  // namespace velt::trust
