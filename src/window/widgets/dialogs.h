#pragma once

#include <optional>
#include <string>

class QWidget;

namespace kavrel {

// What a file selection asks for.
struct FileRequest {
    std::string directory;
    std::string defaultName;
    std::string filter;  // "*.ini"
    std::string title;
    bool forSaving = false;
    bool restrictToFilter = true;  // false: any extension may be chosen
};

// Outcome of a file selection: 1 an existing file, 2 a new file, 0 cancelled, negative an error.
// Callers take a result below 1 as "no file".
struct FileChoice {
    int result = 0;
    std::string path;
};

// Every popup of the program goes through here, so tests answer them from a script instead of
// blocking on a modal dialog.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void message(const std::string& title, const std::string& text) = 0;
    // True for yes.
    virtual bool confirm(const std::string& title, const std::string& text) = 0;
    // The typed answer; nothing when cancelled or empty.
    virtual std::optional<std::string> prompt(const std::string& title, const std::string& text,
                                              int maxLength) = 0;
    virtual FileChoice selectFile(const FileRequest& request) = 0;
};

// The program's dialogs: Qt's modal message boxes and file dialogs over `parent`.
class QtDialogs : public Dialogs {
  public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& title, const std::string& text) override;
    bool confirm(const std::string& title, const std::string& text) override;
    std::optional<std::string> prompt(const std::string& title, const std::string& text,
                                      int maxLength) override;
    FileChoice selectFile(const FileRequest& request) override;

  private:
    QWidget* parent_;
};

}  // namespace kavrel
