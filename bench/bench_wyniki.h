// What every benchmark program needs after its run: the real time of each
// benchmark, so it can print its RATIO lines last.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::bench {

// A console reporter that also keeps each run's real time per iteration in
// nanoseconds; when a benchmark is repeated, its median. It writes no colour
// codes: the library's colour reset would otherwise open the line after the
// table, and the RATIO lines must start their lines for whoever greps them.
class TZbieraczCzasow : public benchmark::ConsoleReporter {
 public:
  TZbieraczCzasow() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const std::string nazwa = r.run_name.str();
      const double ns = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
      if (r.run_type == Run::RT_Iteration && !mediany_.count(nazwa)) czasy_[nazwa] = ns;
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        czasy_[nazwa] = ns;
        mediany_.insert(nazwa);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The time of the run named n; run names carry their options after the
  // argument ("BM_X/1000/min_time:0.200"), so "n/..." counts too. 0 when it did not run.
  double Ns(std::string_view n) const {
    for (const auto& [nazwa, ns] : czasy_) {
      if (nazwa == n || (nazwa.size() > n.size() && nazwa.compare(0, n.size(), n) == 0 && nazwa[n.size()] == '/'))
        return ns;
    }
    return 0.0;
  }

 private:
  std::map<std::string, double> czasy_;
  std::set<std::string> mediany_;
};

}  // namespace vorn::bench
