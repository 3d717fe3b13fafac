#pragma once

#include "models/general_setting_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <optional>

class AppDropdown;
class AppForm;
class AppTextField;
class ChoiceLoadFailure;
class GeneralSettingProvider;
class NetworkImageView;
class QPushButton;
class QStackedWidget;
class RecordFormFrame;

// The GENERAL tab of the settings page: the garage's name, contact data, address with country,
// state and city, and its logo and cover pictures. Values arrive from the store whenever it
// reads them, except in inputs the user has changed; a first load that failed shows its failure
// with a retry instead of an empty form that could be saved over the stored settings. A state or
// city list that could not be loaded says so under its field with a retry ("generalStateRetry",
// "generalCityRetry"), and the stored state and city go back unchanged.
class GeneralTab : public QWidget {
    Q_OBJECT
public:
    GeneralTab(GeneralSettingProvider &store, QWidget *parent = nullptr);

private:
    struct Picture {
        QPushButton *box = nullptr;
        NetworkImageView *preview = nullptr;
        std::optional<QString> picked;
    };

    QWidget *buildForm();
    Picture buildPicture(const QString &name);
    void refresh();
    void fillFromStore();
    void refreshPlaces();
    void showPicture(Picture &picture, const std::optional<QString> &storedUrl);
    QCoro::Task<> pickPicture(bool logo);
    QCoro::Task<> save();

    QPointer<GeneralSettingProvider> m_store;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_failure = nullptr;
    RecordFormFrame *m_frame = nullptr;
    AppForm *m_form = nullptr;
    AppTextField *m_name = nullptr;
    AppTextField *m_year = nullptr;
    AppTextField *m_phone = nullptr;
    AppTextField *m_email = nullptr;
    AppTextField *m_address = nullptr;
    AppDropdown *m_country = nullptr;
    AppDropdown *m_state = nullptr;
    AppDropdown *m_city = nullptr;
    ChoiceLoadFailure *m_statesFailure = nullptr;
    ChoiceLoadFailure *m_citiesFailure = nullptr;
    Picture m_logo;
    Picture m_cover;
    std::optional<qint64> m_countryId;
    std::optional<qint64> m_stateId;
    std::optional<qint64> m_cityId;
    QString m_paypalId; // no input shows it; sent back as loaded
    QSet<QWidget *> m_touched;
    std::optional<GeneralSettingModel> m_filledFrom;
    bool m_saving = false;
};
