#!/usr/bin/python3
"""Writes a calendar with Debian's python3-icalendar, as another program
would, for the tests that read calendars: all-day events, a time in UTC, a
duration, a list of categories, escaped and folded text."""
import datetime
import sys

import icalendar


def event(uid, summary, start, **properties):
    item = icalendar.Event()
    item.add("uid", uid)
    item.add("dtstamp", datetime.datetime(2026, 12, 1, 9, 0, tzinfo=datetime.timezone.utc))
    item.add("summary", summary)
    item.add("dtstart", start)
    for name, value in properties.items():
        item.add(name.replace("_", "-"), value)
    return item


def main(path):
    calendar = icalendar.Calendar()
    calendar.add("prodid", "-//python3-icalendar test//DE")
    calendar.add("version", "2.0")
    calendar.add_component(event(
        "py-1", "Fräsen; Teil 1, Los 2", datetime.date(2027, 3, 1),
        dtend=datetime.date(2027, 3, 6), categories=["Maschine 1", "Dringend"], color="red"))
    calendar.add_component(event(
        "py-2", "Nachtschicht " + "sehr lang " * 12,
        datetime.datetime(2027, 3, 8, 22, 0, tzinfo=datetime.timezone.utc),
        dtend=datetime.datetime(2027, 3, 9, 6, 0, tzinfo=datetime.timezone.utc)))
    calendar.add_component(event(
        "py-3", "Montage", datetime.date(2027, 3, 15), duration=datetime.timedelta(days=3),
        categories=["Halle 2"], color="teal"))
    with open(path, "wb") as file:
        file.write(calendar.to_ical())


if __name__ == "__main__":
    main(sys.argv[1])
