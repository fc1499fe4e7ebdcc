#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <memory>
#include <vector>

// A topic's index keywords as a two-level tree: primary keywords at the top,
// secondary keywords under them. Reads and writes the index fragment, the
// "<index>" elements of one language block written one after the other.
//
// Keys are the entries' translation identifiers, kept per keyword; they
// need not be unique. The top level is kept in case-insensitive
// alphabetical order while sorting is on; every add switches it off, so a
// new keyword stays where it was put until its label is edited.
// Secondaries keep the order they were added in.
class IndexKeywordModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Role { TagRole = Qt::UserRole + 1, KeyRole };

    explicit IndexKeywordModel(QObject *parent = nullptr);
    ~IndexKeywordModel() override;

    // Replaces the keywords with the fragment's entries: entries with one
    // primary text (exactly, case counting) are merged under one primary,
    // in fragment order. The fragment is read without document type or
    // entities from outside; false, with no keywords, when it is not
    // well-formed.
    bool ParseIndexes(const QString &fragment);
    // The fragment of the keywords in their shown order: per secondary one
    // entry with its primary's text and its own key, per primary without
    // secondaries one entry with the primary's key; texts and keys escaped.
    QString BuildIndexes() const;

    // A top-level keyword, added last; its index.
    QModelIndex AddPrimaryNode(const QString &text, const QString &key);
    // Under current's primary: last when current is a primary, right after
    // current when it is a secondary. No index when current is not valid.
    QModelIndex AddSecondaryNode(const QModelIndex &current, const QString &text, const QString &key);
    // Removes the keyword with its secondaries.
    void Remove(const QModelIndex &keyword);

    static bool isPrimary(const QModelIndex &keyword);
    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Keyword
    {
        QString text;
        QString key;
    };
    struct Primary
    {
        Keyword keyword;
        std::vector<Keyword> secondaries;
    };

    int rowOf(const Primary *primary) const;
    Primary *primaryOf(const QModelIndex &keyword) const;
    Keyword *keywordAt(const QModelIndex &index) const;
    void sortTopLevel();

    std::vector<std::unique_ptr<Primary>> m_primaries;
    bool m_sorted = true;
};
