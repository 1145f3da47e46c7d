// The interface every ribbon item implements: an item shows itself in up to three sizes
// (1 icon only, 2 text beside a small icon, 4 text under a big icon), and the group that
// holds it picks the size.
#pragma once

class QWidget;

// The size one step up or down; values other than 1, 2 and 4 stay as they are.
int nextLargerSize(int p_size);
int nextSmallerSize(int p_size);

class ZoRibbonItem
{
public:
    enum Size { Small = 1, Medium = 2, Large = 4 };

    explicit ZoRibbonItem(int p_allowedSizes);

    virtual void sizeChanged(int p_oldSize, int p_newSize);
    virtual ~ZoRibbonItem();
    virtual QWidget *widget() = 0;

    // Refused for a size outside the mask (and for 0 unless the mask is 0 too).
    void setSize(int p_size);
    int size() const { return currentSize; }
    int maxSize() const { return largest; }
    int allowedSizes() const { return allowed; }

private:
    int largest;
    int allowed;
    int currentSize;
};
