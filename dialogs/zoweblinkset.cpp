// The web addresses of one language.
#include "dialogs/zoweblinkset.h"

// Compares two sets address by address with case-sensitive string equality, so one differing field
// makes them unequal; operator!= negates this result.
bool ZoWebLinkSet::operator==(const ZoWebLinkSet &p_other) const
{
    return developerSite == p_other.developerSite && publisherSite == p_other.publisherSite &&
           faqPage == p_other.faqPage && helpPage == p_other.helpPage && productSite == p_other.productSite &&
           purchaseLink == p_other.purchaseLink && advertFeedUrl == p_other.advertFeedUrl;
}
