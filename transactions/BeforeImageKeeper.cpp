#include "transactions/BeforeImageKeeper.h"

namespace {
thread_local IBeforeImageKeeper* current = nullptr;
}

TKeepBeforeImages::TKeepBeforeImages(IBeforeImageKeeper& keeper) : previous_(current)
{
    current = &keeper;
}

TKeepBeforeImages::~TKeepBeforeImages()
{
    current = previous_;
}

IBeforeImageKeeper* CurrentBeforeImageKeeper()
{
    return current;
}
