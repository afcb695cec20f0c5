// The settings page: home page, language, and the list of GM sites.
'use strict';

(function () {
  var SUCCESS = '000000';
  var editingId = null;

  function byId(id) {
    return document.getElementById(id);
  }

  function showStatus(id, message, isError) {
    var status = byId(id);
    status.textContent = message;
    status.className = isError ? 'status error' : 'status';
  }

  function fillModes() {
    var select = byId('site_mode');
    var chosen = select.value || '1';
    select.textContent = '';
    for (var mode = 0; mode <= 2; mode++) {
      var option = Page.element('option', Page.text('mode' + mode));
      option.value = String(mode);
      select.appendChild(option);
    }
    select.value = chosen;
  }

  function modeText(mode) {
    return mode === '0' || mode === '1' || mode === '2' ? Page.text('mode' + mode) : mode;
  }

  function showSettings(items) {
    if (!items) {
      return;
    }
    byId('home_page').value = (items.homepage && items.homepage.home_page) || '';
    var select = byId('language');
    select.textContent = '';
    var choices = (items.language && items.language.items) || [];
    for (var i = 0; i < choices.length; i++) {
      var option = Page.element('option', choices[i].value);
      option.value = choices[i].key;
      select.appendChild(option);
    }
    select.value = items.language ? items.language.selected : '';
  }

  // A home page of another kind than these is refused (Home could not go to it); the message
  // says which it can be.
  function refusedHomePage(name, value) {
    return name === 'homepage' && /^[a-z][a-z0-9+.-]*:[^0-9]/i.test(value) &&
           !/^(https?:|chrome:\/\/settings\/)/i.test(value);
  }

  function saveSetting(name, value, statusId) {
    settings.updateItem(name, value).then(function (reply) {
      var result = Page.parseJson(reply);
      var ok = Boolean(result && result.state === true);
      var failure = refusedHomePage(name, value) ? 'homePageRefused' : 'saveFailed';
      showStatus(statusId, Page.text(ok ? 'saved' : failure), !ok);
    });
  }

  // A site-list reply: true on success, else its message is shown.
  function succeeded(reply) {
    var result = Page.parseJson(reply);
    if (result && result.code === SUCCESS) {
      showStatus('site_status', '', false);
      return result;
    }
    var reason = result ? result.message || result.code : String(reply);
    showStatus('site_status', Page.text('failed') + reason, true);
    return null;
  }

  function stopEditing() {
    editingId = null;
    byId('site_url').value = '';
    byId('site_submit').textContent = Page.text('add');
    byId('site_cancel').hidden = true;
  }

  function startEditing(site) {
    editingId = site.id;
    byId('site_url').value = site.url;
    byId('site_mode').value = site.is_sm;
    byId('site_submit').textContent = Page.text('save');
    byId('site_cancel').hidden = false;
    byId('site_url').focus();
  }

  function siteRow(site) {
    var row = document.createElement('tr');
    row.appendChild(Page.element('td', site.id));
    row.appendChild(Page.element('td', site.url));
    row.appendChild(Page.element('td', modeText(site.is_sm)));
    var actions = Page.element('td', undefined, 'actions');
    actions.appendChild(Page.button('edit', function () { startEditing(site); }));
    actions.appendChild(Page.button('remove', function () {
      gmconfig.deleteItem(Number(site.id)).then(function (reply) {
        if (succeeded(reply)) {
          if (editingId === site.id) {
            stopEditing();
          }
          loadSites();
        }
      });
    }, 'danger'));
    row.appendChild(actions);
    return row;
  }

  function loadSites() {
    gmconfig.getList().then(function (reply) {
      var result = succeeded(reply);
      if (!result) {
        return;
      }
      var list = byId('site_list');
      list.textContent = '';
      var sites = result.list || [];
      for (var i = 0; i < sites.length; i++) {
        list.appendChild(siteRow(sites[i]));
      }
      byId('site_empty').hidden = sites.length > 0;
    });
  }

  function submitSite(event) {
    event.preventDefault();
    var url = byId('site_url').value.trim();
    if (!url) {
      return;
    }
    var mode = Number(byId('site_mode').value);
    var call = editingId === null ? gmconfig.addItem(url, mode)
                                  : gmconfig.updateItem(Number(editingId), url, mode);
    call.then(function (reply) {
      if (succeeded(reply)) {
        stopEditing();
        loadSites();
      }
    });
  }

  document.addEventListener('DOMContentLoaded', function () {
    Page.applyTexts();
    fillModes();
    byId('home_form').addEventListener('submit', function (event) {
      event.preventDefault();
      saveSetting('homepage', byId('home_page').value.trim(), 'home_status');
    });
    byId('language').addEventListener('change', function () {
      saveSetting('language', byId('language').value, 'language_status');
    });
    byId('site_form').addEventListener('submit', submitSite);
    byId('site_cancel').addEventListener('click', stopEditing);
    // The site list is drawn once the page's language is known.
    Page.loadSettings().then(function (items) {
      fillModes();
      showSettings(items);
      loadSites();
    });
  });
})();
