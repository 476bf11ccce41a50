// ads/AdConfig.h: the ad placement types and the table of ad units per mediation platform. The unit ids and
// the mediation SDK key are settings (section "AdConfig").
#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "ads/QyAdConstants.h"

// A placement type, compared by identity: only the static instances of its kinds exist.
class AdType {
public:
    class Banner;
    class Interstitial;
    class RewardedVideo;
    class MRec;

    virtual ~AdType() = default;
    AdType(const AdType&) = delete;
    AdType& operator=(const AdType&) = delete;

    const std::string value;
    // The kind's name, "_" and the value ("Banner_Default").
    std::string ToString() const { return KindName() + "_" + value; }

protected:
    explicit AdType(std::string v) : value(std::move(v)) {}
    virtual std::string KindName() const = 0;
};

class AdType::Banner : public AdType {
public:
    static const Banner Default;

private:
    using AdType::AdType;
    std::string KindName() const override { return "Banner"; }
};
class AdType::Interstitial : public AdType {
public:
    static const Interstitial Default;
    static const Interstitial Open;

private:
    using AdType::AdType;
    std::string KindName() const override { return "Interstitial"; }
};
class AdType::RewardedVideo : public AdType {
public:
    static const RewardedVideo MainRewarded;

private:
    using AdType::AdType;
    std::string KindName() const override { return "RewardedVideo"; }
};
class AdType::MRec : public AdType {
public:
    static const MRec Default;

private:
    using AdType::AdType;
    std::string KindName() const override { return "MRec"; }
};

// One ad unit; its kind tells the format.
class AdData {
public:
    AdData(const ::AdType& type, std::string id, ::Mediation mediation)
        : AdType(&type), Id(std::move(id)), Mediation(mediation) {}
    virtual ~AdData() = default;

    const ::AdType* AdType;
    std::string Id;
    ::Mediation Mediation;
    bool AutoLoad = true;
};
class BannerData : public AdData {
public:
    BannerData(const ::AdType& type, std::string id, ::Mediation m, AdPosition position)
        : AdData(type, std::move(id), m), BannerPosition(position) {}
    AdPosition BannerPosition;
};
class MRecData : public AdData {
public:
    MRecData(const ::AdType& type, std::string id, ::Mediation m, AdPosition position)
        : AdData(type, std::move(id), m), MrecPosition(position) {}
    AdPosition MrecPosition;
};
class InterstitialData : public AdData {
public:
    using AdData::AdData;
};
class RewardedVideoData : public AdData {
public:
    using AdData::AdData;
};

using AdDataList = std::vector<std::shared_ptr<const AdData>>;

class AdConfig {
public:
    // The six units, MAX rows first; read from the settings on first use.
    static const AdDataList& AndroidAdDataList();
    static const std::string& AndroidAppAdId();
    // Replaces the unit ids and the SDK key by those of a settings section (tests, start-up).
    static void Configure(const nlohmann::json& section);

    static AdDataList AdUnitConfigArray() { return AndroidAdDataList(); }
    // The rows of the mediation the plugin reports, asked once per row.
    static AdDataList CurrMediationAdUnitConfigArray();
    static AdDataList OppMediationAdUnitConfigArray();
    static std::shared_ptr<const AdData> GetAdData(const AdType& type);
    static const AdType* GetAdTypeById(const std::string& id);
    static std::shared_ptr<const AdData> GetAdDataById(const std::string& id);
};
