#include "schemamigrations.h"

namespace korvelund {

namespace {

// As the functions of levels 5 and 6: as the schema's owner, with the
// system's schema alone on the search path.
const QString Definer = QStringLiteral(" LANGUAGE plpgsql SECURITY DEFINER"
                                       " SET search_path = pg_catalog, pg_temp AS $body$");

} // namespace

// Level 7: the history of each plan's calendar and the state a restore
// brought back. korvelund.plan_calendar_changes keeps one entry per write of
// the calendar (its own version), with the text before (NULL: none stored
// yet) and after, the plan's version at the time, and when, who and from
// where as plan_changes has it; written by a trigger in the write's own
// transaction, so that no write of the calendar goes unrecorded (one a fill
// brings in as kind "fill", the fill's own entry standing for it). A restore
// names the entry whose state it put back (restored_version, and that
// entry's time as the server recorded it) in plan_changes or in the
// calendar's history: overloads of write_change and write_calendar take the
// entry's version besides and write it in the same statement (programs of
// level 6 keep calling theirs). Only added: the format stays that of level 5.
QStringList calendarHistoryMigration() {
    return {
        QStringLiteral("CREATE TABLE korvelund.plan_calendar_changes ("
                       " plan_id integer NOT NULL REFERENCES korvelund.plans (id)"
                       "  ON DELETE CASCADE,"
                       " calendar_version bigint NOT NULL,"
                       " plan_version bigint NOT NULL,"
                       " changed_at timestamptz NOT NULL,"
                       " db_user text NOT NULL,"
                       " application text NOT NULL,"
                       " client_address inet,"
                       " kind text NOT NULL,"
                       " old_content bytea,"
                       " content bytea NOT NULL,"
                       " restored_version bigint,"
                       " restored_at timestamptz,"
                       " PRIMARY KEY (plan_id, calendar_version))"),
        QStringLiteral("ALTER TABLE korvelund.plan_changes ADD COLUMN restored_version bigint,"
                       " ADD COLUMN restored_at timestamptz"),
        QStringLiteral("CREATE FUNCTION korvelund.record_calendar_change() RETURNS trigger") +
            Definer +
            QStringLiteral(" DECLARE"
                           "  old_content bytea;"
                           " BEGIN"
                           "  IF TG_OP = 'UPDATE' THEN"
                           "   IF OLD.content = NEW.content THEN"
                           "    RETURN NULL;"
                           "   END IF;"
                           "   old_content := OLD.content;"
                           "  END IF;"
                           "  INSERT INTO korvelund.plan_calendar_changes (plan_id,"
                           "   calendar_version, plan_version, changed_at, db_user, application,"
                           "   client_address, kind, old_content, content)"
                           "   SELECT NEW.plan_id, NEW.version, p.version,"
                           "   pg_catalog.clock_timestamp(), session_user,"
                           "   coalesce(pg_catalog.current_setting('application_name', true), ''),"
                           "   pg_catalog.inet_client_addr(),"
                           // The calendar a fill brings in is part of the fill:
                           // its entry was written in this very transaction.
                           "   CASE WHEN EXISTS (SELECT 1 FROM korvelund.plan_changes c"
                           "    WHERE c.plan_id = p.id AND c.version = p.version"
                           "    AND c.kind = 'fill' AND c.xmin::text"
                           "    = (pg_catalog.txid_current() % 4294967296)::text)"
                           "   THEN 'fill' ELSE 'edit' END, old_content, NEW.content"
                           "   FROM korvelund.plans p WHERE p.id = NEW.plan_id"
                           "   ON CONFLICT (plan_id, calendar_version) DO NOTHING;"
                           "  RETURN NULL;"
                           " END $body$"),
        QStringLiteral("CREATE TRIGGER record_calendar_change AFTER INSERT OR UPDATE"
                       " ON korvelund.plan_calendars FOR EACH ROW"
                       " EXECUTE FUNCTION korvelund.record_calendar_change()"),
        // The calendar as level 5 writes it; with p_restored_version, the
        // entry it records is a restore of that calendar entry's state.
        QStringLiteral("CREATE FUNCTION korvelund.write_calendar(p_plan integer,"
                       " p_version bigint, p_content bytea, p_restored_version bigint)"
                       " RETURNS bigint") +
            Definer +
            QStringLiteral(" DECLARE"
                           "  new_version bigint;"
                           " BEGIN"
                           "  new_version := korvelund.write_calendar(p_plan, p_version,"
                           "   p_content);"
                           "  IF new_version IS NOT NULL AND p_restored_version IS NOT NULL THEN"
                           "   UPDATE korvelund.plan_calendar_changes c SET kind = 'restore',"
                           "    restored_version = p_restored_version,"
                           "    restored_at = (SELECT r.changed_at"
                           "    FROM korvelund.plan_calendar_changes r WHERE r.plan_id = p_plan"
                           "    AND r.calendar_version = p_restored_version)"
                           "    WHERE c.plan_id = p_plan AND c.calendar_version = new_version;"
                           "  END IF;"
                           "  RETURN new_version;"
                           " END $body$"),
        // The change as level 6 writes it; a restore names the entry whose
        // state it brought back.
        QStringLiteral("CREATE FUNCTION korvelund.write_change(p_plan integer, p_restore boolean,"
                       " p_base_date date, p_version bigint, p_day_width integer,"
                       " p_known_next integer, p_next_order_id integer,"
                       " p_rows integer[], p_labels bytea[], p_day_cells bytea[],"
                       " p_order_ids integer[], p_row_versions bigint[], p_attributes jsonb,"
                       " p_archive jsonb, p_restored_version bigint,"
                       " OUT new_version bigint, OUT number_shift integer)") +
            Definer +
            QStringLiteral(" BEGIN"
                           "  SELECT w.new_version, w.number_shift INTO new_version, number_shift"
                           "   FROM korvelund.write_change(p_plan, p_restore, p_base_date,"
                           "   p_version, p_day_width, p_known_next, p_next_order_id, p_rows,"
                           "   p_labels, p_day_cells, p_order_ids, p_row_versions,"
                           "   p_attributes, p_archive) w;"
                           "  IF new_version IS NOT NULL AND p_restore"
                           "   AND p_restored_version IS NOT NULL THEN"
                           "   UPDATE korvelund.plan_changes c"
                           "    SET restored_version = p_restored_version,"
                           "    restored_at = (SELECT r.changed_at FROM korvelund.plan_changes r"
                           "    WHERE r.plan_id = p_plan AND r.version = p_restored_version)"
                           "    WHERE c.plan_id = p_plan AND c.version = new_version;"
                           "  END IF;"
                           " END $body$"),
        // As at level 5, no function of the schema runs for PUBLIC; the
        // writers were given the new ones by default.
        QStringLiteral("REVOKE EXECUTE ON FUNCTION korvelund.record_calendar_change(),"
                       " korvelund.write_calendar(integer, bigint, bytea, bigint),"
                       " korvelund.write_change(integer, boolean, date, bigint, integer, integer,"
                       " integer, integer[], bytea[], bytea[], integer[], bigint[], jsonb, jsonb,"
                       " bigint) FROM PUBLIC"),
    };
}

} // namespace korvelund
