#pragma once

#include "areaeffects/wards/ward.h"

class Template;

// A copper rod that calls a bolt down on its own spot with each pulse after the first.
class LightningWard : public Ward {
public:
    static const ::Template* Template();

    void Awake() override;
    void Start() override;
    void DestroyWard() override;

protected:
    void OnPulseActivate() override;
    // A burst to look at, and a bolt that strikes as its template says.
    virtual void Strike() const;

private:
    bool isFirstAtk = true;
};

// The same rod for the optional lightning ward, with its own copies of the burst and the bolt.
class LightningWard_Ext : public LightningWard {
public:
    static const ::Template* Template();

protected:
    void Strike() const override;
};
