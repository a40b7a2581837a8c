#pragma once
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include <map>

// The values the sealant window's tabs share for the child in hand.
struct VivirozFormState {
    // The child in hand, 13 digits without dashes; empty when none.
    QString CurrentPID;
    // The IDs typed into the treatment-plan and services tabs.
    QString PlanPID;
    QString ServicePID;
    // The grade of the last saved general history or plan.
    QString CurrentClass;
    // "P3" while a grade-3 re-examination is prepared.
    QString ReexamMode;
    // The first molars' codes right after an examination was loaded (16, 26, 36, 46).
    std::map<int, QString> LoadedTooth;
    // Entry i is the clinic code of item i of the clinic list.
    QStringList ClinicCodes;

    QString loadedTooth(int tooth) const
    {
        const auto it = LoadedTooth.find(tooth);
        return it == LoadedTooth.end() ? QString() : it->second;
    }
};

// What the tabs of the sealant window may ask of the window itself.
class VivirozWindowHost {
public:
    virtual ~VivirozWindowHost() = default;
    virtual VivirozFormState& formState() = 0;
    // Puts an ID (with dashes) into the general-history ID box.
    virtual void setGeneralIdText(const QString& idMaskText) = 0;
    // The look-up and load of the child in the general-history ID box.
    virtual void FindPatient() = 0;
    // The hint box beside the tabs.
    virtual void showHint() = 0;
    // Loads a child's live general history (and the examination of its
    // grade and its sealings) into the tabs.
    virtual void ShowPatient(const QSqlRecord& generalHistory) = 0;
    // Resets the sealant tab's choices, dentist, clinic code and total.
    virtual void ClearTreatment() = 0;
    virtual void ClearForm() = 0;
    virtual void selectTab(int index) = 0;
    // The grade box's text.
    virtual QString schoolClassText() const = 0;
};
