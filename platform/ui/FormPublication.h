// A shown top-level form's entry in the window directory: its title and class, kept current while the
// form is shown and withdrawn when it hides or is destroyed. Window messages posted to the entry reach
// the form's message handler.
#pragma once

namespace ui {

class TForm;

class TFormPublication {
public:
    explicit TFormPublication(TForm& form);
    ~TFormPublication();
    TFormPublication(const TFormPublication&) = delete;
    TFormPublication& operator=(const TFormPublication&) = delete;

    // Publishes the form's current title and class (again after a change).
    void Update();

private:
    TForm& form_;
};

}  // namespace ui
