#pragma once

#include "core/utils/json.h"
#include "models/profile_model.h"
#include "records/forms/record_form_rows.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class AppForm;
class AppScaffold;
class AppTextField;
class BusyButton;
class BusyRing;
class NetworkImageView;
class ProfileProvider;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// The page of "/profile": the signed-in user's cover picture, avatar and display name over a
// two-column form (names, gender, e-mail, mobile, date of birth, a new password with its
// confirmation and a profile picture) and "UPDATE". It loads the profile once, when first shown,
// and saves through ProfileProvider; what was typed stays when a save fails. Missing pictures
// show local stand-ins, so the page works offline; pictures of the profile load only over http or
// https.
//
// Object names for tests: "profileSpinner", "profileContent", "profileCover", "profileAvatar",
// "profileName"; fields "firstNameField", "lastNameField", "emailField", "mobileField",
// "dobField", "newPasswordField", "confirmPasswordField"; "genderMale", "genderFemale";
// "chooseFileButton", "chosenFileName"; "updateButton".
class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    static const QString routeName;         // "/profile"
    static const QString coverPlaceholder;  // local stand-in of a missing cover picture
    static const QString avatarPlaceholder; // local stand-in of a missing avatar
    static const QString noFileChosen;      // "No file chosen"
    // The toolkit's standard green and red, which this page's snack bars use.
    static const QColor successColour;
    static const QColor failureColour;

    explicit ProfileScreen(QWidget *parent = nullptr);
    ~ProfileScreen() override;

    AppScaffold *scaffold() const { return m_scaffold; }
    AppTextField *firstNameField() const { return m_firstName; }
    AppTextField *lastNameField() const { return m_lastName; }
    AppTextField *emailField() const { return m_email; }
    AppTextField *mobileField() const { return m_mobile; }
    AppTextField *dobField() const { return m_dob; }
    AppTextField *newPasswordField() const { return m_newPassword; }
    AppTextField *confirmPasswordField() const { return m_confirmPassword; }
    QRadioButton *maleButton() const { return m_male; }
    QRadioButton *femaleButton() const { return m_female; }
    QPushButton *chooseFileButton() const { return m_chooseFile; }
    QLabel *chosenFileLabel() const { return m_fileName; }
    BusyButton *updateButton() const { return m_updateButton; }
    NetworkImageView *coverView() const { return m_cover; }
    NetworkImageView *avatarView() const { return m_avatar; }
    QLabel *nameLabel() const { return m_name; }
    // The gender that will be sent (0 male, 1 female; another number a profile held).
    int gender() const { return m_gender; }
    std::optional<QString> pickedImagePath() const { return m_imagePath; }

    // The record address to show, or the local stand-in when there is none. An address that is
    // not http or https is never opened (not even as a local file): it shows as a broken picture.
    static QString pictureSource(const std::optional<QString> &address, const QString &fallback);

    QCoro::Task<> pickImage();
    QCoro::Task<> updateProfile();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBand(QWidget *parent);
    QWidget *buildForm(QWidget *parent);
    void connectHolder();
    QCoro::Task<> fetchProfile();
    void fillFields();
    void showGender();
    // Follows the holder: the spinner, the band and the button's busy look.
    void rebuild();
    void positionBand();
    void tintPasswordFields();

    QPointer<ProfileProvider> m_provider;
    bool m_loadStarted = false;

    AppScaffold *m_scaffold = nullptr;
    QStackedWidget *m_stack = nullptr;
    BusyRing *m_spinner = nullptr;
    QWidget *m_band = nullptr;
    NetworkImageView *m_cover = nullptr;
    NetworkImageView *m_avatar = nullptr;
    QWidget *m_avatarRing = nullptr;
    QLabel *m_name = nullptr;

    AppForm *m_form = nullptr;
    RecordFormRows<ProfileModel> m_rows;
    AppTextField *m_firstName = nullptr;
    AppTextField *m_lastName = nullptr;
    AppTextField *m_email = nullptr;
    AppTextField *m_mobile = nullptr;
    AppTextField *m_dob = nullptr;
    AppTextField *m_newPassword = nullptr;
    AppTextField *m_confirmPassword = nullptr;
    QButtonGroup *m_genderGroup = nullptr;
    QRadioButton *m_male = nullptr;
    QRadioButton *m_female = nullptr;
    QPushButton *m_chooseFile = nullptr;
    QLabel *m_fileName = nullptr;
    BusyButton *m_updateButton = nullptr;

    int m_gender = 0;
    std::optional<QString> m_imagePath;
    std::optional<QString> m_imageName;
};
